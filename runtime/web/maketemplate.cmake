# cmake -DPAGE=page.html -DRUNTIME=wtwweb.js -DWASM=wtwweb.wasm -DSCRIPT=page.js -DOUT=wtwweb.html
#       -P maketemplate.cmake
# The page template `wtw --web` fills in: the page with the run time and
# the page's code in it, the title and the programs still to be given. The
# WebAssembly goes in gzipped and in base64 (wtwwasm), 40 % of its size;
# the page inflates it and gives the bytes to the run time, so the page is
# still one file that needs nothing beside it.
file(READ ${PAGE} page)
file(READ ${RUNTIME} runtime)
file(READ ${SCRIPT} script)
execute_process(COMMAND gzip -9nc ${WASM} COMMAND base64 -w0 OUTPUT_VARIABLE wasm
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "<!--WTW-RUNTIME-->" "<script>\nvar wtwwasm = \"${wasm}\";\n${runtime}\n${script}</script>" page
               "${page}")
file(WRITE ${OUT} "${page}")
