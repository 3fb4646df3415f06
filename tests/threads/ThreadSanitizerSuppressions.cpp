// Reports of ThreadSanitizer that are JUCE's own and harmless, read by the sanitizer's
// run-time at start-up (a build without ThreadSanitizer never calls this function).
//
// juce_getTypefaceForFont: every juce::LookAndFeel constructor stores the same function
// address into this global hook of JUCE's font cache. The processor owns a look-and-feel,
// so instances created on several threads at once store that one value concurrently; no
// thread can read anything but the value every writer stores.

extern "C" const char* __tsan_default_suppressions();

extern "C" const char* __tsan_default_suppressions() { return "race:juce_getTypefaceForFont\n"; }
