/* The DOS build's image: an MZ header over a tiny-model image. Code, data,
   heap and stack share one segment, the program segment prefix's; the
   image starts at offset 100h as a .COM file would, and the header makes
   CS and SS that segment (the load segment less 10h paragraphs) so that
   the same offsets hold. The header asks DOS for at least the memory that
   the data, the smallest heap and the stack need (so that DOS refuses to
   start the program where that is not free) and for at most the rest of
   the 64 KiB segment. */
ENTRY(_start)

__stack_size = 6144;
__min_heap = 6144;

SECTIONS {
  /* The header's offsets in the file are its address less E0h, as the
     image's are theirs less E0h: it lies right in front of them. */
  .mz 0xE0 : {
    SHORT(0x5A4D)                                   /* "MZ" */
    SHORT(__file_size % 512)                        /* bytes in the last page */
    SHORT((__file_size + 511) / 512)                /* pages of the file */
    SHORT(0)                                        /* relocations: none */
    SHORT(2)                                        /* header paragraphs */
    SHORT((__boot_stack - __image_top + 15) / 16)   /* least paragraphs after the image */
    SHORT((0x10000 - __image_top) / 16)             /* most: to the end of the segment */
    SHORT(0xFFF0)                                   /* SS: the PSP's segment */
    SHORT(__boot_stack)                             /* SP */
    SHORT(0)                                        /* checksum */
    SHORT(_start)                                   /* IP */
    SHORT(0xFFF0)                                   /* CS: the PSP's segment */
    SHORT(0x1C)                                     /* relocation table */
    SHORT(0)                                        /* overlay */
    LONG(0)
  }
  .text 0x100 : { KEEP(*(.start)) *(.text .text.*) }
  .rodata : { *(.rodata .rodata.*) }
  .init_array : {
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    __init_array_end = .;
  }
  .data : { *(.data .data.*) }
  __image_end = .;
  __file_size = 0x20 + __image_end - 0x100;
  __image_top = ALIGN(__image_end, 16);
  .bss (NOLOAD) : { __bss_start = .; *(.bss .bss.* COMMON) __bss_end = .; }
  __boot_stack = ALIGN(__bss_end + __min_heap + __stack_size, 4);
  /DISCARD/ : { *(.comment) *(.note*) *(.eh_frame*) *(.fini_array*) }
}

/* DOORHOP.EXE, header and image, is at most 32 KiB; the test probe, which
   carries the file contract's cases, sets its own limit (--defsym). */
ASSERT(__file_size <= (DEFINED(__max_file) ? __max_file : 32 * 1024),
       "DOORHOP.EXE, header and image, is larger than 32 KiB")
ASSERT(__boot_stack <= 0xFFFC, "data, smallest heap and stack do not fit in the segment")
