; A stand-in for WWIV's BBS.COM: writes its command tail, exactly as DOS
; hands it over, to TAIL.TXT in the current directory, then ends.
        org 100h
        mov ah, 3Ch             ; create TAIL.TXT
        xor cx, cx
        mov dx, name
        int 21h
        jc finish
        mov bx, ax
        mov ah, 40h             ; write the tail: its length is at 80h
        xor ch, ch
        mov cl, [80h]
        mov dx, 81h
        int 21h
        mov ah, 3Eh             ; close
        int 21h
finish:
        mov ax, 4C00h
        int 21h
name    db 'TAIL.TXT', 0
