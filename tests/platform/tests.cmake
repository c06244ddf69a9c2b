zorbin_add_test(test_platform SOURCES
    DatabaseTest.cpp
    TextTest.cpp
    ClockTest.cpp
    DialogsTest.cpp)
