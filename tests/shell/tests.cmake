zorbin_add_test(test_shell SOURCES StartupTest.cpp)
