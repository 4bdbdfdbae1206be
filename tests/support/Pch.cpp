// Only there to compile the tests' precompiled header (tests/CMakeLists.txt).
