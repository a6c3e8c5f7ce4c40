; Runs a program with less memory free than DOS has:
;   SQUEEZE pppp C:\PATH\PROGRAM.EXE
; leaves about pppp paragraphs (hexadecimal) in the largest free block,
; runs the program with no arguments and with this tool's standard handles,
; and ends with its exit status; when DOS refuses to start it, with 200 and
; DOS's error (208: not enough memory).
        org 100h
        cld
        mov sp, stack_top
        mov bx, (tool_end - $$ + 100h + 15) / 16
        mov ah, 4Ah                     ; keep only the tool's own memory
        int 21h
        mov si, 81h
        call read_hex
        mov [keep_free], ax
        call skip_blanks
        mov [program], si
.name:  lodsb                           ; the name ends at a blank or the CR
        cmp al, ' '
        je .named
        cmp al, 0Dh
        jne .name
.named: mov byte [si - 1], 0
        mov bx, 0FFFFh                  ; asks too much: BX is the largest block
        mov ah, 48h
        int 21h
        sub bx, [keep_free]
        jbe run
        dec bx                          ; the free block's own header
        mov ah, 48h                     ; a filler, kept until the tool ends
        int 21h
run:    call run_program
        jc refused
        mov ah, 4Dh
        int 21h
        mov ah, 4Ch
        int 21h
refused:
        add al, 200
        mov ah, 4Ch
        int 21h

%include "tail.inc"
%include "exec.inc"

keep_free dw 0
program  dw 0
saved_sp dw 0
; EXEC's parameters: the environment (0: a copy of this one), the command
; tail and the two FCBs, each an offset and a segment.
block    dw 0, empty_tail, 0, 5Ch, 0, 6Ch, 0
empty_tail db 0, 0Dh
        align 2
        times 256 db 0
stack_top:
tool_end:
