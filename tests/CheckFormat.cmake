# Fails when a source file differs from .clang-format. Run by CTest:
#   cmake -DCLANG_FORMAT=... -DSOURCE_DIR=... -P CheckFormat.cmake
# The files are listed when the test runs, so new ones are checked without a new configure.
set(files)
foreach(folder src tests bench fuzz tools)
    file(GLOB_RECURSE found LIST_DIRECTORIES false
        "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND files ${found})
endforeach()
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "no sources found below ${SOURCE_DIR}")
endif()
execute_process(
    COMMAND "${CLANG_FORMAT}" --style=file --dry-run -Werror ${files}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "files differ from .clang-format: run clang-format -i on those named above")
endif()
message(STATUS "${count} files match .clang-format")
