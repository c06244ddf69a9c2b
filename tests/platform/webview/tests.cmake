# The browser engine must be installed before the application object exists, so its test has
# a program (and a main) of its own, the only one that links the engine.
zorbin_add_test(test_platform_webview SOURCES WebEngineBrowserTest.cpp LIBS zorbin_webview)
