" Vim syntax file for the wtw BASIC dialect.
" Install: copy the vim/ folder's files into ~/.vim/ (see editors/README.md).
if exists("b:current_syntax")
  finish
endif
let s:cpo_save = &cpo
set cpo&vim

syn case ignore
" The $ of the string functions (LEFT$) belongs to their names.
syn iskeyword @,48-57,_,192-255,$

" Statements and the words inside them.
syn keyword wtwStatement ADDSUBMENU BEEP CBUTTON CHAIN CLOSE CLS COLOR COMMON DATA DBUTTON DIM
syn keyword wtwStatement END FIELD GET GOSUB GOTO INPUT KILL LET LINE LOCATE LPRINT LSET MAINMENU
syn keyword wtwStatement MENUITEMGRAY MENUITEMON MKDIR OPEN PRINT PUT RADIOOFF RADIOON READ RESTORE
syn keyword wtwStatement RETURN RMDIR SCROLLAREA SETCOM SETERRLEVEL STOP WRITE
" The extensions of the dialect.
syn keyword wtwStatement ON DEF RANDOMIZE OPTION BASE ERASE
syn keyword wtwRepeat WHILE WEND
syn keyword wtwConditional IF THEN ELSE ELSEIF
syn keyword wtwRepeat FOR TO STEP NEXT
syn keyword wtwKeyword AS USING APPEND OUTPUT RANDOM BINARY
syn keyword wtwOperator AND OR
" Built-in functions.
syn keyword wtwFunction ABS ASC COMSTATI CSRLIN EOF FIX FREEMEM INSTR INT LEN LOC MOUSEB MOUSEON
syn keyword wtwFunction MOUSEX MOUSEY OSTYPE POS RND TAB TIMER VAL ERR
syn keyword wtwFunction SQR SIN COS TAN ATN LOG EXP SGN
syn keyword wtwFunction CHR$ DATE$ DIR$ INKEY$ INPUT$ LEFT$ MID$ RIGHT$ SPACE$ STR$ STRING$ TIME$ UCASE$
" Functions of classic programs (--classic).
syn keyword wtwFunction CINT HEX$ OCT$

syn match wtwNumber "\<\d\+\%(\.\d*\)\=\%([eE][-+]\=\d\+\)\="
syn match wtwNumber "\.\d\+\%([eE][-+]\=\d\+\)\="
syn match wtwNumber "&[hH]\x\+"
syn region wtwString start=+"+ end=+"+ end=+$+ oneline

" Labels: a line number, or a word and a colon, at the start of a statement.
syn match wtwLabel "^\s*\d\+"
syn match wtwLabel "^\s*\a[[:alnum:].]*:\%(=\)\@!"

" Comments: REM and a blank (or the end of the line), or an apostrophe;
" the metacommands inside them stand out.
syn match wtwMeta contained "\$INCLUDE:\s*'[^']*'"
syn match wtwMeta contained "WINDOWS\s\+\%(SIZE\|NAME\)\>.*"
syn match wtwComment "\%(^\|[[:space:]:]\)\@<=REM\%(\s.*\)\=$" contains=wtwMeta,wtwTodo
syn match wtwComment "'.*$" contains=wtwMeta,wtwTodo
syn keyword wtwTodo contained TODO FIXME XXX

hi def link wtwStatement Statement
hi def link wtwConditional Conditional
hi def link wtwRepeat Repeat
hi def link wtwKeyword Keyword
hi def link wtwOperator Operator
hi def link wtwFunction Function
hi def link wtwNumber Number
hi def link wtwString String
hi def link wtwLabel Label
hi def link wtwComment Comment
hi def link wtwMeta PreProc
hi def link wtwTodo Todo

let b:current_syntax = "wtw"
let &cpo = s:cpo_save
unlet s:cpo_save
