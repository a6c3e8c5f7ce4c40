; Counts the instructions a DOS program runs, by single-stepping it:
;   STEPS HISTOGRAM LOG PROGRAM [ARGUMENTS]
; runs PROGRAM (a full name, extension included) with ARGUMENTS as its
; command tail and the trap flag set, and counts in the trap (INT 1) each
; instruction it executes in its own code segment, the one its PSP begins
; (a COM program's, and doorhop's: its image is linked to run there).
; What DOS and the BIOS run for it is not counted, and an iteration of a
; repeated string instruction counts as one. Writes HISTOGRAM, 64 KiB: a
; dword for every 4 bytes of that segment, the instructions executed that
; begin there; and LOG, 12 bytes for each INT instruction the program
; executed (at most 5,000): its number, 0, then AX, BX, CX, DX and IP
; before it. Ends with the program's status, or 1 when it cannot run it.
        cpu 386
        org 100h
        cld
        mov sp, stack_top
        mov bx, (tool_end - $$ + 100h + 15) / 16
        mov ah, 4Ah
        int 21h
        jc fail
        mov ah, 48h
        mov bx, 1000h
        int 21h
        jc fail
        mov [hist_seg], ax
        mov es, ax
        xor di, di
        xor ax, ax
        mov cx, 8000h
        rep stosw
        mov ah, 48h
        mov bx, 1000h
        int 21h
        jc fail
        mov [log_seg], ax
        push cs
        pop es
        mov si, 81h
        call word_end
        mov [hist_name], di
        call word_end
        mov [log_name], di
        call word_end
        mov [program], di
        mov di, tail
        call copy_tail
        mov [block + 4], cs
        mov [block + 8], cs
        mov [block + 12], cs
        mov ax, 3501h
        int 21h
        mov [old1], bx
        mov [old1 + 2], es
        push cs
        pop es
        mov ax, 2501h
        mov dx, trap
        int 21h
        mov [saved_sp], sp
        mov ax, 4B01h
        mov dx, [program]
        mov bx, block
        int 21h
        jc fail
        mov ah, 62h
        int 21h
        mov [child], bx
        mov es, bx
        mov word [es:0Ah], finished
        mov [es:0Ch], cs
        mov ax, [block + 12h]
        mov [prev_ip], ax
        cli
        mov ss, [block + 10h]
        mov sp, [block + 0Eh]
        push word 0302h
        push word [cs:block + 14h]
        push word [cs:block + 12h]
        mov ds, bx
        mov es, bx
        xor ax, ax
        iret

finished:
        cli
        mov ax, cs
        mov ss, ax
        mov sp, [cs:saved_sp]
        mov ds, ax
        mov es, ax
        sti
        ; the last instruction (the INT 21h 4Ch)
        mov bx, [prev_ip]
        and bx, 0FFFCh
        push ds
        mov ds, [hist_seg]
        add dword [bx], 1
        pop ds
        mov ax, 2501h
        push ds
        lds dx, [old1]
        int 21h
        pop ds
        mov dx, [hist_name]
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jc fail
        mov bx, ax
        push ds
        mov ds, [hist_seg]
        mov ah, 40h
        xor dx, dx
        mov cx, 8000h
        int 21h
        mov ah, 40h
        mov dx, 8000h
        mov cx, 8000h
        int 21h
        pop ds
        mov ah, 3Eh
        int 21h
        mov dx, [log_name]
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jc fail
        mov bx, ax
        mov cx, [log_count]
        imul cx, cx, 12
        push ds
        mov ds, [log_seg]
        mov ah, 40h
        xor dx, dx
        int 21h
        pop ds
        mov ah, 3Eh
        int 21h
        mov ah, 4Dh
        int 21h
        mov ah, 4Ch
        int 21h
fail:   mov ax, 4C01h
        int 21h

; INT 1: one instruction of the program has run.
trap:   push bp
        mov bp, sp
        push ax
        push bx
        push ds
        mov ax, [bp + 4]
        cmp ax, [cs:child]
        jne .done
        mov bx, [cs:prev_ip]
        and bx, 0FFFCh
        mov ds, [cs:hist_seg]
        add dword [bx], 1
        mov bx, [bp + 2]
        mov [cs:prev_ip], bx
        mov ds, ax
        cmp byte [bx], 0CDh
        jne .done
        mov al, [bx + 1]
        cmp word [cs:log_count], 5000
        jae .done
        push di
        mov di, [cs:log_count]
        inc word [cs:log_count]
        imul di, di, 12
        mov ds, [cs:log_seg]
        mov [di], al
        mov byte [di + 1], 0
        mov ax, [bp - 2]
        mov [di + 2], ax
        mov ax, [bp - 4]
        mov [di + 4], ax
        mov [di + 6], cx
        mov [di + 8], dx
        mov [di + 10], bx
        pop di
.done:  pop ds
        pop bx
        pop ax
        pop bp
        iret


%include "tail.inc"

hist_seg  dw 0
log_seg   dw 0
log_count dw 0
child     dw 0
prev_ip   dw 0
hist_name dw 0
log_name  dw 0
program   dw 0
saved_sp  dw 0
old1      dd 0
block    dw 0, tail, 0, 5Ch, 0, 6Ch, 0, 0, 0, 0, 0
tail     times 128 db 0
        align 2
        times 512 db 0
stack_top:
tool_end:
