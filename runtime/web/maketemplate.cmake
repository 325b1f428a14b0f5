# cmake -DPAGE=page.html -DRUNTIME=wtwweb.js -DSCRIPT=page.js -DOUT=wtwweb.html -P maketemplate.cmake
# The page template `wtw --web` fills in: the page with the run time and
# the page's code in it, the title and the programs still to be given.
file(READ ${PAGE} page)
file(READ ${RUNTIME} runtime)
file(READ ${SCRIPT} script)
string(REPLACE "<!--WTW-RUNTIME-->" "<script>\n${runtime}\n${script}</script>" page "${page}")
file(WRITE ${OUT} "${page}")
