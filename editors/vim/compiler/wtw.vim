" :compiler wtw, then :make compiles the current file and :copen lists the
" errors and warnings, each a jump to its line.
if exists("current_compiler")
  finish
endif
let current_compiler = "wtw"
if exists(":CompilerSet") != 2
  command -nargs=* CompilerSet setlocal <args>
endif
CompilerSet makeprg=wtw\ --diagnostics=gnu\ %:S
" FILE:LINE: error N: text, FILE:LINE: warning N: text, FILE:LINE: note: text
CompilerSet errorformat=%f:%l:\ %trror\ %n:\ %m,%f:%l:\ %tarning\ %n:\ %m,%f:%l:\ %tote:\ %m,%-G%.%#
