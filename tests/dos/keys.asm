; Puts keys into the BIOS keyboard buffer, as if they had been typed:
;   KEYS 1C0D 3B00 2E03
; each a key word in hexadecimal, scan code and character (INT 16h 05h).
; Ends with status 1 when the buffer is full, else 0.
        org 100h
        cld
        mov si, 81h
next:   call skip_blanks
        jz done
        call read_hex
        mov cx, ax
        mov ah, 05h
        int 16h
        or al, al
        jz next
        mov ax, 4C01h
        int 21h
done:   mov ax, 4C00h
        int 21h

%include "tail.inc"
