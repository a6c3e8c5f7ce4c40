; The least a whole run of doorhop on DOS must cost: only the DOS calls
; that such a run cannot do without, made the plain way.
;   FLOOR DOOR_FILE BATCH_FILE BATCH_BYTES PRINTED_BYTES F|S
; reads DOORHOP.CFG of the current directory to its end, the door file's
; first block (for the port) and then, from an opening of its own, its
; blocks up to its tenth line end (CR); prints PRINTED_BYTES bytes, with F
; one INT 21h write of one byte each to standard output, as redirected
; output must be printed, with S as cells put into the colour screen's
; video memory; and opens the batch file for writing (creating it when it
; is missing), cuts it, writes BATCH_BYTES bytes in one write and closes
; it. Numbers are decimal. Ends with status 0, or 1 when DOS refuses a
; call.
        cpu 386
        org 100h
        cld
        mov si, 81h
        call word_end
        mov [door], di
        call word_end
        mov [batch], di
        call number
        mov [batch_bytes], ax
        call number
        mov [printed], ax
        call word_end
        mov al, [di]
        or al, 20h
        mov [mode], al

        mov dx, config
        mov cx, 0FFFFh                  ; every line: to the end
        call read_lines
        mov dx, [door]
        mov cx, 0                       ; one block
        call read_lines
        mov dx, [door]
        mov cx, 10
        call read_lines

        mov cx, [printed]
        cmp byte [mode], 's'
        je screen
.byte:  jcxz written
        push cx
        mov ah, 40h
        mov bx, 1
        mov cx, 1
        mov dx, star
        int 21h
        pop cx
        jc fail
        loop .byte
        jmp written
screen: push es
        mov ax, 0B800h
        mov es, ax
        xor di, di
        mov ax, 072Ah                   ; '*', light grey on black
.cell:  jcxz .done
        stosw
        cmp di, 80 * 24 * 2
        jb .next
        xor di, di
.next:  loop .cell
.done:  pop es

written:
        mov ax, 3D01h                   ; the batch file, for writing
        mov dx, [batch]
        int 21h
        jnc .open
        mov ah, 3Ch
        xor cx, cx
        int 21h
        jc fail
.open:  mov bx, ax
        mov ah, 40h                     ; the cut
        xor cx, cx
        int 21h
        jc fail
        mov ah, 40h
        mov cx, [batch_bytes]
        mov dx, buffer
        int 21h
        jc fail
        mov ah, 3Eh
        int 21h
        jc fail
        mov ax, 4C00h
        int 21h
fail:   mov ax, 4C01h
        int 21h

; Opens the file named at DX and reads it 512 bytes a read until CX line
; ends (CR) have gone by, or to its end; with CX 0, one read.
read_lines:
        mov ax, 3D00h
        int 21h
        jc fail
        mov bx, ax
.block: push cx
        mov ah, 3Fh
        mov cx, 512
        mov dx, buffer
        int 21h
        pop cx
        jc fail
        jcxz .close
        mov si, buffer
        mov dx, ax
.scan:  test dx, dx
        jz .scanned
        dec dx
        lodsb
        cmp al, 0Dh
        jne .scan
        loop .scan
        jmp .close
.scanned:
        test ax, ax
        jnz .block
.close: mov ah, 3Eh
        int 21h
        jc fail
        ret

; SI in the tail: DI is the start of the next word, which a NUL now
; ends, and SI is past it.
word_end:
        lodsb
        cmp al, ' '
        je word_end
        lea di, [si - 1]
.more:  lodsb
        cmp al, ' '
        je .ended
        cmp al, 0Dh
        jne .more
        mov byte [si], al               ; the CR moves on by one
.ended: mov byte [si - 1], 0
        ret

; The next word of the tail as a decimal number, into AX.
number: call word_end
        push si
        mov si, di
        xor ax, ax
.digit: movzx bx, byte [si]
        sub bl, '0'
        cmp bl, 9
        ja .done
        imul ax, ax, 10
        add ax, bx
        inc si
        jmp .digit
.done:  pop si
        ret

config  db "DOORHOP.CFG", 0
star    db "*"
door        dw 0
batch       dw 0
batch_bytes dw 0
printed     dw 0
mode        db 0
        align 2
buffer  times 512 db 0
