" .bas and .BAS files are wtw BASIC (this replaces Vim's own guess for them).
autocmd BufNewFile,BufRead *.bas,*.BAS set filetype=wtw
