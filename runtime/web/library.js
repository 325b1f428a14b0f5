// The page's side of the web host (host_web.cpp): each function hands its
// part to the page's object, Module.page (page.js).
mergeInto(LibraryManager.library, {
  wtwweb_present: function (pixels, width, height, cols, rows) {
    Module.page.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height, cols, rows);
  },
  // One input record into record[0..5]; 0 when there is none.
  wtwweb_takeinput: function (record) {
    var r = Module.page.takeinput();
    if (!r) return 0;
    for (var i = 0; i < 6; i++) HEAP32[(record >> 2) + i] = r[i] | 0;
    return 1;
  },
  wtwweb_screentext: function (text, controls) {
    Module.page.screentext(UTF8ToString(text), UTF8ToString(controls));
  },
  wtwweb_caption: function (caption) {
    Module.page.caption(UTF8ToString(caption));
  },
  wtwweb_beep: function () {
    Module.page.beep();
  },
  wtwweb_now: function () {
    return performance.now();
  },
  // Gives the browser a turn and comes back as soon as it has had it.
  wtwweb_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.soon(wakeUp);
    });
  },
  wtwweb_ended: function (code) {
    Module.page.ended(code);
  },
});
