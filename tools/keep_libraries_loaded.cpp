// Preloaded into sanitized test runs only (LD_PRELOAD): dlclose does nothing, so shared
// libraries stay mapped until the process exits. Mesa's drivers are otherwise unloaded at
// SDL_Quit, before LeakSanitizer's check at exit; memory their globals still hold then shows up
// as leaks from "<unknown module>" that no suppression can name.
extern "C" int dlclose(void*) {
  return 0;
}
