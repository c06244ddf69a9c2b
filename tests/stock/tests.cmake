zorbin_add_test_folder(test_stock)
# The window tests open the sample workbook the build writes into the program folder.
add_dependencies(test_stock zorbin_programfolder)
