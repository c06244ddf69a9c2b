include(GoogleTest)
find_package(GTest REQUIRED)

# zorbin_add_test(<name> SOURCES a.cpp b.cpp ...), called from a tests/<folder>/tests.cmake;
# sources are relative to that folder.
# One test program per tests/ folder: links the support library, runs offscreen,
# and lists its cases through CTest when the tests run (not at build time).
function(zorbin_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(sources)
    foreach(source ${ARG_SOURCES})
        list(APPEND sources ${CMAKE_CURRENT_LIST_DIR}/${source})
    endforeach()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE zorbin_testsupport ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_precompile_headers(${name} REUSE_FROM zorbin_testsupport)
    # Test sources compile in batches, as the libraries do: most of a test file's cost is the
    # headers every file shares.
    if(ZORBIN_UNITY)
        set_target_properties(${name} PROPERTIES
            UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 8)
        # A batch includes test files whose fixtures live in anonymous namespaces, which GCC
        # reports once per test when they are not in the main file.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZORBIN_DATA_DIR=${CMAKE_SOURCE_DIR}/data"
                   TIMEOUT 300)
endfunction()

# zorbin_add_test_folder(<name>): one test program from every .cpp of the calling folder.
function(zorbin_add_test_folder name)
    file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}
         ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
    if(NOT sources)
        return()
    endif()
    zorbin_add_test(${name} SOURCES ${sources} ${ARGN})
endfunction()
