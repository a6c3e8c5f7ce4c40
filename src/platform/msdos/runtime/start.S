// The first code of the DOS build, and its two interrupt handlers.
//
// DOS has loaded the image at offset 100h of the program's segment, after
// the program segment prefix (PSP), with CS, DS, ES and SS all that segment
// (the MZ header says so: runtime/doorhop.ld) and SP inside the memory the
// header asks for at least. Code, data, heap and stack share the segment;
// every offset the program forms stays below 64 KiB, as real mode on a
// real 386 demands: the upper halves of ESP (and of every other register
// that addresses memory) are zero.
        .code16
        .section .start, "ax"
        .globl _start
_start:
        cld
        movl $__boot_stack, %esp       // the header's SP, with the upper half cleared
        movw %cs, %ax
        movw %ax, %ds
        movw %ax, %es
        // The block DOS gave ends at the segment in PSP:2; the program uses
        // 64 KiB of it at most.
        movw 2, %bx
        subw %ax, %bx
        cmpw $0x1000, %bx
        jb 1f
        movw $0x1000, %bx
1:      movzwl %bx, %ebx
        shll $4, %ebx                  // the block's end as an offset, 10000h at most
        cmpl $__boot_stack, %ebx
        jb too_small
        // The uninitialised data starts out zero, four bytes a store: up to
        // three past its end are the heap's, which nothing has used yet.
        xorl %eax, %eax
        movl $__bss_start, %edi
        movl $__bss_end + 3, %ecx
        subl %edi, %ecx
        shrl $2, %ecx
        rep stosl
        // The stack at the top of the block. The compiler takes ESP to be a
        // multiple of 4 at every call (-mstack-alignment=4), and forms
        // addresses in a frame from that (with OR for ADD); it is one here,
        // at the call below, once the two arguments are pushed. The block
        // ends on a paragraph.
        leal -8(%ebx), %esp
#ifdef DOORHOP_MEASURE_MEMORY
        // Heap and stack filled with a byte that tells what was never used
        // (runtime.cc).
        movb doorhop_unused_fill, %al
        movl $__bss_end, %edi
        movl %esp, %ecx
        subl %edi, %ecx
        rep stosb
#endif
        pushl %ebx                     // blockEnd, on the stack (regparm(0))
        pushl $__bss_end               // dataEnd
        calll RuntimeStart
too_small:
        // A loader that gave less memory than the header asks for: ended
        // before anything was changed.
        movw $0x4C01, %ax
        int $0x21

// INT 23h, Ctrl-C and Ctrl-Break: the program goes on, as if the key had
// not been pressed, wherever DOS noticed it.
        .globl doorhop_ctrl_c_handler
doorhop_ctrl_c_handler:
        iretw

// INT 24h, a critical error: noted for the program, and answered "fail",
// so that the call that met it is refused instead of the user being asked
// Abort, Retry, Ignore (DOS 3.1 or later).
        .globl doorhop_critical_error_handler
doorhop_critical_error_handler:
        movw %di, %cs:doorhop_critical_error
        movb $3, %al
        iretw

        .data
        .globl doorhop_critical_error
        .p2align 1
doorhop_critical_error:
        .word 0xFFFF
