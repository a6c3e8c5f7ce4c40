; Times a DOS program, run many times, by the PC's timer:
;   TICKS REPORT RUNS PROGRAM [ARGUMENTS]
; runs PROGRAM (a full name, extension included) RUNS times (decimal)
; with ARGUMENTS as its command tail and this tool's standard handles, and
; writes to the file REPORT how long each run took, one decimal number a
; line, in counts of the timer (1,193,182 a second). A run that does not
; end with status 0 stops the timing and ends the tool with status 1.
; Each run starts as a door run on a full screen starts: with the
; cursor at the start of the bottom row, where DOS's own output leaves it
; once it has filled the screen (placed before the timing starts).
;
; The time is read from the timer's channel 0, set for the run to count
; down in a straight line from 65536 (mode 2: the same 18.2 interrupts a
; second as the BIOS's mode 3, whose count goes down twice as fast, twice
; a period), and the BIOS's count of its interrupts. Under DOSBox with a
; fixed number of cycles a millisecond, both count the instructions run.
        cpu 386
        org 100h
        cld
        mov sp, stack_top
        mov bx, (tool_end - $$ + 100h + 15) / 16
        mov ah, 4Ah                     ; keep only the tool's own memory
        int 21h
        mov si, 81h
        call word_end                   ; the report's name
        mov [report], di
        call number
        mov [runs], ax
        call word_end                   ; the program's name
        mov [program], di
        mov di, tail
        call copy_tail
        ; The report, created before the timing.
        mov ah, 3Ch
        xor cx, cx
        mov dx, [report]
        int 21h
        jc fail
        mov [handle], ax
        call linear_timer

run:    cmp word [runs], 0
        je done
        dec word [runs]
        call cursor_to_bottom
        call now
        mov [start], eax
        call run_program
        jc stop
        call now
        sub eax, [start]
        mov [elapsed], eax
        mov ah, 4Dh                     ; the run's exit status
        int 21h
        test al, al
        jnz stop
        mov eax, [elapsed]
        mov di, line
        call write_decimal
        mov ax, 0A0Dh
        stosw
        mov ah, 40h
        mov bx, [handle]
        mov cx, di
        sub cx, line
        mov dx, line
        int 21h
        jmp run

done:   call bios_timer
        mov ah, 3Eh
        mov bx, [handle]
        int 21h
        mov ax, 4C00h
        int 21h
stop:   call bios_timer
fail:   mov ax, 4C01h
        int 21h


; Writes EAX as decimal digits at DI, leaving DI after them.
write_decimal:
        mov ebx, 10
        xor cx, cx
.split: xor edx, edx
        div ebx
        push dx
        inc cx
        test eax, eax
        jnz .split
.put:   pop ax
        add al, '0'
        stosb
        loop .put
        ret

; The cursor at the start of the bottom row of the page shown.
cursor_to_bottom:
        push es
        mov ax, 40h
        mov es, ax
        mov dh, [es:84h]                ; rows less one; 0 before the EGA
        mov bh, [es:62h]
        pop es
        test dh, dh
        jnz .row
        mov dh, 24
.row:   xor dl, dl
        mov ah, 02h
        int 10h
        ret

; Channel 0 of the timer: mode 2 with the full count, or back to the
; BIOS's mode 3.
linear_timer:
        mov al, 34h                     ; channel 0, low then high byte, mode 2
        jmp set_timer
bios_timer:
        mov al, 36h                     ; mode 3
set_timer:
        cli
        out 43h, al
        xor al, al
        out 40h, al
        out 40h, al
        sti
        ret

; The time in EAX, in counts of the timer since the BIOS's count of its
; interrupts was 0 (it wraps). A count that has just passed 0 while its
; interrupt is still waiting, unserved, belongs to the next interrupt.
now:    push es
        push bx
        push cx
        xor ax, ax
        mov es, ax
        cli
        mov al, 00h                     ; latch channel 0
        out 43h, al
        in al, 40h
        mov ah, al
        in al, 40h
        xchg al, ah
        mov cx, ax                      ; the count, down from 65536
        mov al, 0Ah                     ; the interrupt controller's requests
        out 20h, al
        in al, 20h
        mov bl, al
        mov ax, [es:046Ch]              ; the BIOS's count, its low word
        sti
        neg cx                          ; counts gone by in this period
        test bl, 1
        jz .served
        cmp cx, 8000h
        jae .served
        inc ax
.served:
        shl eax, 16
        mov ax, cx
        pop cx
        pop bx
        pop es
        ret

%include "tail.inc"
%include "exec.inc"

report   dw 0
runs     dw 0
program  dw 0
handle   dw 0
saved_sp dw 0
start    dd 0
elapsed  dd 0
; EXEC's parameters: the environment (0: a copy of this one), the command
; tail and the two FCBs, each an offset and a segment.
block    dw 0, tail, 0, 5Ch, 0, 6Ch, 0
tail     times 128 db 0
line     times 16 db 0
        align 2
        times 256 db 0
stack_top:
tool_end:
