# zorbin_folder_sources(<target>): adds every source and header of the calling folder to the
# target, so new files need no list edits.
function(zorbin_folder_sources target)
    file(GLOB files CONFIGURE_DEPENDS
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    target_sources(${target} PRIVATE ${files})
endfunction()
