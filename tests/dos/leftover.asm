; A stand-in for a DOORHOP.EXE whose run fails after a WWIV.BAT was left
; behind (a disk that refused to cut it back): writes an earlier caller's
; command to C:\WWIV\NODE1\WWIV.BAT, then ends with ERRORLEVEL 1. Built as
; a .COM image; DOS runs it under any name, DOORHOP.EXE too.
        org 100h
        mov ah, 3Ch             ; create the file
        xor cx, cx
        mov dx, name
        int 21h
        jc finish
        mov bx, ax
        mov ah, 40h             ; write the command
        mov cx, text_end - text
        mov dx, text
        int 21h
        mov ah, 3Eh             ; close
        int 21h
finish:
        mov ax, 4C01h
        int 21h
name    db 'C:\WWIV\NODE1\WWIV.BAT', 0
text    db '@echo off', 13, 10, 'BBS.COM /B300 /S300 /O /H /V1', 13, 10
text_end:
