zorbin_add_test_folder(test_companion)
# The pages the parser tests read in both forms: the old browser's and Chromium's.
target_compile_definitions(test_companion PRIVATE
    COMPANION_TEST_PAGES="${CMAKE_CURRENT_LIST_DIR}/pages")
