# Unity builds: a target's sources are compiled a few to a translation unit, so that the
# headers they share are read and compiled once per batch, not once per file; a clean build
# does about half the work. CMake's own unity sources include each file by its absolute path,
# which would tie the compiler cache to the checkout's folder; these batches name each file
# relative to the repository root, which every target has on its include path.
option(CARGOTOWN_UNITY "Compile each library's and the tests' sources in batches" ON)
set(CARGOTOWN_UNITY_BATCH 12 CACHE STRING "Sources per batch of a unity build")

# Batches the sources of TARGET folder by folder, so that a file added to one folder changes
# only that folder's batches. Sources with options of their own, sources outside the
# repository and a library's implementation file (*_implementation.cpp, whose macros would
# reach the files after it) keep their own translation unit.
function(cargotown_unity target)
  if(NOT CARGOTOWN_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(kept)
  set(folders)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    file(RELATIVE_PATH relative ${CARGOTOWN_ROOT} ${path})
    if(NOT path MATCHES "\\.cpp$" OR path MATCHES "_implementation\\.cpp$"
       OR relative MATCHES "^\\.\\./" OR options OR definitions)
      list(APPEND kept ${source})
      continue()
    endif()
    get_filename_component(folder ${relative} DIRECTORY)
    string(MAKE_C_IDENTIFIER "${folder}" slug)
    list(APPEND folders ${slug})
    list(APPEND "in_${slug}" ${relative})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(slug IN LISTS folders)
    list(LENGTH "in_${slug}" count)
    set(index 0)
    while(index LESS count)
      math(EXPR batch "${index} / ${CARGOTOWN_UNITY_BATCH}")
      set(file ${CMAKE_CURRENT_BINARY_DIR}/unity/${target}_${slug}_${batch}.cpp)
      set(text "// Compiled together by cmake/unity.cmake.\n")
      math(EXPR last "${index} + ${CARGOTOWN_UNITY_BATCH} - 1")
      foreach(i RANGE ${index} ${last})
        if(i LESS count)
          list(GET "in_${slug}" ${i} relative)
          string(APPEND text "#include \"${relative}\"\n")
        endif()
      endforeach()
      # Written only when it changes, so that a configure step rebuilds nothing by itself.
      set(old "")
      if(EXISTS ${file})
        file(READ ${file} old)
      endif()
      if(NOT old STREQUAL text)
        file(WRITE ${file} "${text}")
      endif()
      list(APPEND kept ${file})
      math(EXPR index "${index} + ${CARGOTOWN_UNITY_BATCH}")
    endwhile()
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${kept})
  target_include_directories(${target} PRIVATE ${CARGOTOWN_ROOT})
endfunction()
