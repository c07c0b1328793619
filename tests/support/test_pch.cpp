// Anchors the test programs' shared precompiled header; compiles to nothing of its own.
