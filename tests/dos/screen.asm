; The text screen for the tests, through the BIOS, in five commands:
;   SCREEN R          sets the VGA's text mode of 80 x 50
;   SCREEN B          switches DOS's Ctrl-Break checking on
;   SCREEN F          fills every row with its own mark: row 0 with 'a',
;                     row 1 with 'b' and so on, attribute 07h
;   SCREEN C rr cc    puts the cursor at row rr, column cc (hexadecimal)
;   SCREEN D          dumps the screen to SCREEN.DMP in the current
;                     directory: columns, rows, the cursor's row and
;                     column (a byte each); then the video memory of page
;                     0, a word a cell; then how many keys still wait in
;                     the BIOS buffer (a byte) and those keys (a word each,
;                     taken out of it); last, DOS's Ctrl-Break checking
;                     (a byte: 0 off, 1 on)
; The screen is the colour adapter's, at B800h, in a text mode.
        org 100h
        cld
        mov si, 81h
        call skip_blanks
        jz quit
        lodsb
        or al, 20h
        cmp al, 'f'
        je fill
        cmp al, 'c'
        je cursor
        cmp al, 'd'
        je dump
        cmp al, 'r'
        je rows50
        cmp al, 'b'
        je break_on
quit:   mov ax, 4C00h
        int 21h

; The screen's size from the BIOS data area: CX columns, DX rows.
size:   push es
        mov ax, 40h
        mov es, ax
        mov cx, [es:4Ah]
        xor dx, dx
        mov dl, [es:84h]
        inc dx
        pop es
        ret

fill:   call size
        mov bx, cx              ; columns
        mov ax, cx
        mul dl                  ; AX = cells
        mov cx, ax
        mov ax, 0B800h
        mov es, ax
        xor di, di
        mov ah, 07h
        mov al, 'a'
        mov dx, bx
.cell:  stosw
        dec dx
        jnz .more
        inc al                  ; the next row's mark
        mov dx, bx
.more:  loop .cell
        jmp quit

break_on:
        mov ax, 3301h
        mov dl, 1
        int 21h
        jmp quit

rows50: mov ax, 0003h
        int 10h
        mov ax, 1112h           ; the 8 x 8 font: 50 rows
        xor bl, bl
        int 10h
        jmp quit

cursor: call read_hex
        mov dh, al
        call read_hex
        mov dl, al
        mov ah, 02h
        xor bh, bh
        int 10h
        jmp quit

dump:   call size
        mov [header], cl
        mov [header + 1], dl
        mov ax, cx
        mul dl
        shl ax, 1
        mov [cells], ax         ; bytes of video memory
        mov ah, 03h
        xor bh, bh
        int 10h
        mov [header + 2], dh
        mov [header + 3], dl
        ; the keys left, up to 16
        mov di, keys
        xor cx, cx
.key:   cmp cx, 16
        je .keysdone
        mov ah, 11h
        int 16h
        jz .keysdone
        mov ah, 10h
        int 16h
        stosw
        inc cx
        jmp .key
.keysdone:
        mov [keycount], cl
        mov ax, 3300h
        int 21h
        mov [di], dl            ; the break checking, right after the keys
        mov ah, 3Ch
        xor cx, cx
        mov dx, name
        int 21h
        jc quit
        mov bx, ax
        mov ah, 40h
        mov cx, 4
        mov dx, header
        int 21h
        push ds
        mov ax, 0B800h
        mov ds, ax
        mov ah, 40h
        mov cx, [cs:cells]
        xor dx, dx
        int 21h
        pop ds
        mov ah, 40h
        xor cx, cx
        mov cl, [keycount]
        shl cx, 1
        add cx, 2               ; the count before the keys, the break checking after them
        mov dx, keycount
        int 21h
        mov ah, 3Eh
        int 21h
        jmp quit

%include "tail.inc"

name     db 'SCREEN.DMP', 0
header   db 0, 0, 0, 0
cells    dw 0
keycount db 0
keys     times 16 dw 0
         db 0
