#!/bin/sh
# What a sysop might write instead of doorhop: lines 1, 2, 5 and 10 of
# DOOR.SYS, the caller looked up in a table of "name,number" lines, and
# WWIV.BAT written. Used only to compare run times with doorhop's.
#   wwiv.sh DOOR.SYS TABLE WWIVDIR
door=$1 table=$2 wwiv=$3
port=$(sed -n 1p "$door" | tr -d '\r')
connect=$(sed -n 2p "$door" | tr -d '\r')
rate=$(sed -n 5p "$door" | tr -d '\r')
name=$(sed -n 10p "$door" | tr -d '\r')
if [ "$port" = "COM0:" ]; then
  command="BBS.COM /O  /M /V1"
else
  number=$(grep "^$name," "$table" | head -n 1 | cut -d, -f2 | tr -d '\r')
  command="BBS.COM /B$connect /S$rate /O /H"
  [ -n "$number" ] && command="$command /V$number"
fi
printf '@echo off\r\n%s\r\n' "$command" > "$wwiv/WWIV.BAT"
