// JavaScript the game calls from C++ in the WebAssembly build (linked with --js-library).
mergeInto(LibraryManager.library, {
  // The game is up and its first frame is due: the page hides its loading bar. SDL's own
  // JavaScript calls the two helpers named here, which emscripten links only when asked.
  quorbel_page_started__deps: ['$autoResumeAudioContext', '$dynCall'],
  quorbel_page_started: function () {
    if (Module.quorbelStarted) Module.quorbelStarted();
  },
});
