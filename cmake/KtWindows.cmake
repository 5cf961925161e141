# The Windows programs and what `cmake --install` puts on a disc for Windows: the tree the
# disc's root gets beside the content folders (disctool master takes it, see README):
#   Start.exe                 the root's launcher (src/launcher), which a visitor double-clicks
#   autorun.inf               names the launcher and its icon for AutoPlay
#   windows/                  catalogue.exe, Reelvue.exe, the Qt and MinGW runtime DLLs they
#                             load, Qt's plugins and translations, qt.conf
#   origins.txt, notices/     not for the image: where each file comes from, for master's
#                             licences (windows/licences/ on the image)
# Everything is stripped: debug information stays off the disc.

set_target_properties(catalogue Reelvue PROPERTIES WIN32_EXECUTABLE ON)

# The catalogue's icon, from the desktop icon, for the programs' resources and the launcher's.
find_program(KT_RSVG rsvg-convert REQUIRED)
find_program(KT_CONVERT convert REQUIRED)
set(kt_icon ${CMAKE_BINARY_DIR}/catalogue.ico)
add_custom_command(OUTPUT ${kt_icon}
                   COMMAND ${KT_RSVG} -w 256 -h 256 ${CMAKE_SOURCE_DIR}/packaging/kavor-tarnivel.svg
                           -o ${CMAKE_BINARY_DIR}/catalogue-256.png
                   COMMAND ${KT_CONVERT} ${CMAKE_BINARY_DIR}/catalogue-256.png -define icon:auto-resize=256,48,32,16
                           ${kt_icon}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/kavor-tarnivel.svg
                   COMMENT "Drawing the catalogue's icon"
                   VERBATIM)
file(WRITE ${CMAKE_BINARY_DIR}/catalogue.rc "1 ICON \"catalogue.ico\"\n")
set_source_files_properties(${CMAKE_BINARY_DIR}/catalogue.rc PROPERTIES OBJECT_DEPENDS ${kt_icon})
target_sources(catalogue PRIVATE ${CMAKE_BINARY_DIR}/catalogue.rc)
target_sources(Reelvue PRIVATE ${CMAKE_BINARY_DIR}/catalogue.rc)

# The launcher: plain Win32 with the C++ runtime linked in, so that it needs no DLL of the disc.
add_executable(Start WIN32 src/launcher/start.cpp ${CMAKE_BINARY_DIR}/catalogue.rc)
target_compile_options(Start PRIVATE -municode)
target_link_options(Start PRIVATE -municode -static)

# Qt's plugins the programs load: the platform, the styles, the picture formats beyond the
# built-in BMP and PNG (icon logos, JPEG pictures in documents).
set(kt_qt_plugins Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QICOPlugin Qt6::QJpegPlugin)
get_target_property(kt_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(kt_qt_bin ${kt_qt_core_dll} DIRECTORY)
get_filename_component(kt_qt_prefix ${kt_qt_bin} DIRECTORY)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll OUTPUT_VARIABLE kt_libstdcxx
                OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll OUTPUT_VARIABLE kt_winpthread
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(kt_gcc_runtime_dir ${kt_libstdcxx} DIRECTORY)
get_filename_component(kt_winpthread_dir ${kt_winpthread} REALPATH)
get_filename_component(kt_winpthread_dir ${kt_winpthread_dir} DIRECTORY)

# The tests of this build run under Wine (tests/windows/wine-run.sh.in), which shows this
# machine's root as drive Z:.
function(kt_wine_path var)
  set(paths)
  foreach(path ${ARGN})
    string(REPLACE "/" "\\" path "Z:${path}")
    list(APPEND paths "${path}")
  endforeach()
  list(JOIN paths ";" joined)
  set(${var} "${joined}" PARENT_SCOPE)
endfunction()
kt_wine_path(KT_WINE_PATH ${kt_qt_bin} ${kt_gcc_runtime_dir} ${kt_winpthread_dir})
kt_wine_path(KT_WINE_QT_PLUGINS ${kt_qt_prefix}/plugins)
configure_file(${CMAKE_SOURCE_DIR}/tests/windows/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)

# Qt for Windows is built from Debian's source package (scripts/qt-windows.sh records which),
# and is under that package's notice, which the script keeps beside it and the tree's notices/
# keeps for master (not on the image: master writes the licences there).
file(READ ${kt_qt_prefix}/source-package kt_qt_source)
string(STRIP "${kt_qt_source}" kt_qt_source)
string(REPLACE "=" ";" kt_qt_source "${kt_qt_source}")
list(GET kt_qt_source 0 kt_qt_package)
list(GET kt_qt_source 1 kt_qt_version)

install(TARGETS catalogue Reelvue RUNTIME DESTINATION windows)
install(TARGETS Start RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/autorun.inf DESTINATION .)
foreach(plugin ${kt_qt_plugins})
  get_target_property(location ${plugin} IMPORTED_LOCATION_RELEASE)
  get_filename_component(kind ${location} DIRECTORY)
  get_filename_component(kind ${kind} NAME)
  install(FILES ${location} DESTINATION windows/plugins/${kind})
  list(APPEND kt_plugin_files ${location})
endforeach()
install(FILES /usr/share/qt6/translations/qt_ru.qm /usr/share/qt6/translations/qtbase_ru.qm
        DESTINATION windows/translations)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf "[Paths]\nPrefix=.\nPlugins=plugins\nTranslations=translations\n")
install(FILES ${CMAKE_BINARY_DIR}/qt.conf DESTINATION windows)
install(FILES ${kt_qt_prefix}/copyright DESTINATION notices RENAME ${kt_qt_package}.copyright)
find_program(KT_MINGW_STRIP x86_64-w64-mingw32-strip REQUIRED)
find_program(KT_MINGW_OBJDUMP x86_64-w64-mingw32-objdump REQUIRED)

# The DLLs the programs and plugins load, as the system's loader finds them: Qt's from the Qt
# for Windows, the C++ and thread runtime from MinGW; the system's own DLLs are not carried.
# Then every file is stripped, and origins.txt beside windows/ says where each file comes from:
# the catalogue's own, built from Qt's source package, or copied from a file of this machine
# (whose package master finds). master writes the licences from it and refuses a file it does
# not name.
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND ${KT_MINGW_OBJDUMP})
  set(windows \"\${CMAKE_INSTALL_PREFIX}/windows\")
  file(GET_RUNTIME_DEPENDENCIES
       EXECUTABLES \"\${windows}/catalogue.exe\" \"\${windows}/Reelvue.exe\"
       MODULES ${kt_plugin_files}
       RESOLVED_DEPENDENCIES_VAR dlls UNRESOLVED_DEPENDENCIES_VAR missing
       PRE_INCLUDE_REGEXES \"^qt6\" \"^libstdc\\\\+\\\\+\" \"^libgcc_s\" \"^libwinpthread\"
       PRE_EXCLUDE_REGEXES \".*\"
       DIRECTORIES ${kt_qt_bin} ${kt_gcc_runtime_dir} ${kt_winpthread_dir})
  # CMake names Windows DLLs in lower case and looks for them under that name, which this
  # machine's folders do not hold for Qt's (Qt6Core.dll): those are matched here.
  file(GLOB qt_dlls \"${kt_qt_bin}/*.dll\")
  foreach(qt_dll \${qt_dlls})
    get_filename_component(qt_name \${qt_dll} NAME)
    string(TOLOWER \${qt_name} qt_name)
    set(qt_dll_\${qt_name} \${qt_dll})
  endforeach()
  set(unknown)
  foreach(name \${missing})
    if(DEFINED qt_dll_\${name})
      list(APPEND dlls \${qt_dll_\${name}})
    else()
      list(APPEND unknown \${name})
    endif()
  endforeach()
  if(unknown)
    message(FATAL_ERROR \"DLLs not found for the Windows program folder: \${unknown}\")
  endif()
  file(INSTALL \${dlls} DESTINATION \"\${windows}\" FOLLOW_SYMLINK_CHAIN)
  file(GLOB_RECURSE binaries \"\${windows}/*.exe\" \"\${windows}/*.dll\")
  foreach(binary \${binaries} \"\${CMAKE_INSTALL_PREFIX}/Start.exe\")
    execute_process(COMMAND ${KT_MINGW_STRIP} --strip-all \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
  set(origins \"# path in the image, file of this machine, source package, version, copyright file\\n\")
  foreach(dll \${dlls})
    get_filename_component(name \${dll} NAME)
    set(machine_file_\${name} \${dll})
  endforeach()
  file(GLOB_RECURSE files RELATIVE \"\${CMAKE_INSTALL_PREFIX}\" \"\${windows}/*\")
  list(SORT files)
  foreach(file Start.exe autorun.inf \${files})
    get_filename_component(name \${file} NAME)
    if(file MATCHES \"^(Start\\\\.exe|autorun\\\\.inf|windows/(catalogue\\\\.exe|Reelvue\\\\.exe|qt\\\\.conf))$\")
      set(origin \"\\tkavor-tarnivel\\t\\t\")
    elseif(file MATCHES \"^windows/(Qt6|plugins/)\")
      set(origin \"\\t${kt_qt_package}\\t${kt_qt_version}\\tnotices/${kt_qt_package}.copyright\")
    elseif(file MATCHES \"^windows/translations/\")
      set(origin \"/usr/share/qt6/translations/\${name}\\t\\t\\t\")
    elseif(DEFINED machine_file_\${name})
      set(origin \"\${machine_file_\${name}}\\t\\t\\t\")
    else()
      message(FATAL_ERROR \"The Windows program folder holds \${file}, whose origin is not known\")
    endif()
    string(APPEND origins \"\${file}\\t\${origin}\\n\")
  endforeach()
  file(WRITE \"\${CMAKE_INSTALL_PREFIX}/origins.txt\" \"\${origins}\")
")
