; The least a whole run of doorhop on DOS must cost: only the DOS and BIOS
; calls that such a run cannot do without, made the plain way.
;   FLOOR DOOR_FILE BATCH_FILE CONFIG_LINES BATCH_BYTES WRITES GLYPHS
;         LINE_ENDS BELLS F|S
; As a run does, it takes the break checking and switches it off, puts in
; handlers of its own for Ctrl-C and critical errors, asks whether
; standard output and standard input are the console, and asks for the
; current drive and its current directory (DOORHOP.CFG is named without
; them). It reads DOORHOP.CFG of the current directory up to its
; CONFIG_LINES-th line end (CR), as far as a run reads it, or to its end;
; the door file's first block (for the port) and then, from an
; opening of its own, its blocks up to its tenth line end (CR). It prints;
; rings the bell BELLS times (INT 21h 06h); opens the batch file for
; writing (creating it when it is missing), asks whether it is a device,
; cuts it, writes BATCH_BYTES bytes in one write and closes it; and sets
; the handlers and the break checking back.
;
; Printing, with F: WRITES INT 21h writes of one byte each to standard
; output, as redirected output must be printed. With S: the screen's mode,
; size and page from the BIOS data area and its cursor from the BIOS at
; the start; GLYPHS cells put into video memory on the cursor's row;
; LINE_ENDS new-line steps, each on the text area's last row a scroll of
; the text area (every row but the bottom one) through the BIOS, and one
; scroll more first when the cursor starts on the bottom row; and the
; cursor placed at the end. Numbers are decimal. Ends with status 0, or 1
; when DOS refuses a call.
        cpu 386
        org 100h
        cld
        mov si, 81h
        call word_end
        mov [door], di
        call word_end
        mov [batch], di
        call number
        mov [config_lines], ax
        call number
        mov [batch_bytes], ax
        call number
        mov [writes], ax
        call number
        mov [glyphs], ax
        call number
        mov [line_ends], ax
        call number
        mov [bells], ax
        call word_end
        mov al, [di]
        or al, 20h
        mov [mode], al

        mov ax, 3300h                   ; the break checking, then off
        int 21h
        mov [break_checking], dl
        mov ax, 3301h
        xor dl, dl
        int 21h
        mov ax, 3523h
        int 21h
        mov [ctrl_c], bx
        mov [ctrl_c + 2], es
        mov ax, 3524h
        int 21h
        mov [critical], bx
        mov [critical + 2], es
        push ds
        pop es
        mov ax, 2523h
        mov dx, ctrl_c_handler
        int 21h
        mov ax, 2524h
        mov dx, critical_handler
        int 21h
        mov ax, 4400h                   ; standard output, then input
        mov bx, 1
        int 21h
        jc fail
        mov ax, 4400h
        xor bx, bx
        int 21h
        jc fail
        cmp byte [mode], 's'
        jne .drive
        call screen_start
.drive: mov ah, 19h
        int 21h
        mov dl, al
        inc dl
        mov ah, 47h
        mov si, directory
        int 21h
        jc fail

        mov dx, config
        mov cx, [config_lines]
        call read_lines
        mov dx, [door]
        mov cx, 0                       ; one block
        call read_lines
        mov dx, [door]
        mov cx, 10
        call read_lines

        cmp byte [mode], 's'
        je .screen
        mov cx, [writes]
.byte:  jcxz .rung
        push cx
        mov ah, 40h
        mov bx, 1
        mov cx, 1
        mov dx, star
        int 21h
        pop cx
        jc fail
        loop .byte
        jmp .rung
.screen:
        call screen_output
.rung:  mov cx, [bells]
.bell:  jcxz written
        mov ah, 06h
        mov dl, 07h
        int 21h
        loop .bell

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
        mov ax, 4400h
        int 21h
        jc fail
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
        mov byte [status], 0
fail:   push ds
        mov ax, 2523h
        lds dx, [ctrl_c]
        int 21h
        pop ds
        push ds
        mov ax, 2524h
        lds dx, [critical]
        int 21h
        pop ds
        mov ax, 3301h
        mov dl, [break_checking]
        int 21h
        mov ah, 4Ch
        mov al, [status]
        int 21h

ctrl_c_handler:
        iret
critical_handler:
        mov al, 3                       ; fail the call
        iret

; The screen as the BIOS data area and the BIOS tell it: its video memory,
; the text area's last row, and the cursor's row, taken up from the bottom
; row with a scroll.
screen_start:
        push es
        mov ax, 40h
        mov es, ax
        mov ax, 0B800h
        cmp byte [es:49h], 7            ; monochrome
        jne .colour
        mov ax, 0B000h
.colour:
        mov [video], ax
        mov ax, [es:4Eh]
        mov [page_start], ax
        mov ax, [es:4Ah]
        mov [columns], ax
        mov al, [es:84h]                ; rows less one; 0 before the EGA
        cmp al, 24
        jb .cga
        cmp al, 59
        jbe .rows
.cga:   mov al, 24
.rows:  dec al
        mov [last_text_row], al
        mov bh, [es:62h]
        mov [page], bh
        pop es
        mov ah, 03h
        int 10h
        mov [row], dh
        ret

screen_output:
        mov al, [row]
        cmp al, [last_text_row]
        jbe .cells
        call scroll
        mov al, [last_text_row]
        mov [row], al
.cells: push es
        mov es, [video]
        mul byte [columns]
        shl ax, 1
        add ax, [page_start]
        mov di, ax
        mov bp, ax
        mov dx, [columns]
        mov cx, [glyphs]
        mov ax, 072Ah                   ; '*', light grey on black
.cell:  jcxz .steps
        stosw
        dec dx
        jnz .next
        mov di, bp                      ; the row is full: its start again
        mov dx, [columns]
.next:  loop .cell
.steps: pop es
        mov cx, [line_ends]
.step:  jcxz .cursor
        mov al, [row]
        cmp al, [last_text_row]
        jae .scroll
        inc byte [row]
        jmp .stepped
.scroll:
        call scroll
.stepped:
        loop .step
.cursor:
        mov ah, 02h
        mov bh, [page]
        mov dh, [row]
        xor dl, dl
        int 10h
        ret

; Rows 0 to the text area's last one up by one, the last one blanked.
scroll: push cx
        mov ax, 0601h
        mov bh, 07h
        xor cx, cx
        mov dh, [last_text_row]
        mov dl, [columns]
        dec dl
        int 10h
        pop cx
        ret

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


%include "tail.inc"

config  db "DOORHOP.CFG", 0
star    db "*"
status  db 1
door        dw 0
batch       dw 0
config_lines dw 0
batch_bytes dw 0
writes      dw 0
glyphs      dw 0
line_ends   dw 0
bells       dw 0
mode        db 0
break_checking db 0
ctrl_c      dd 0
critical    dd 0
video       dw 0
page_start  dw 0
columns     dw 0
last_text_row db 0
page        db 0
row         db 0
        align 2
directory times 64 db 0
buffer  times 512 db 0
