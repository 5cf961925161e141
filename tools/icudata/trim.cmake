# cmake -DLIBRARY=… -DMAJOR=72 -DITEMS=a.cnv;b.cnv -DWORK=… -DOBJCOPY=… -DICUPKG=… -DGENCCODE=… -P trim.cmake
# ICU's data package out of LIBRARY (its read-only data is the package, icudtNN_dat), cut down
# to ITEMS with icupkg (which refuses a converter whose base table is left out), and written by
# genccode as the assembly of a library holding it under the same entry point.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}")
  endif()
endfunction()
set(name icudt${MAJOR}l)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/full ${WORK}/items)
run(${OBJCOPY} -O binary --only-section=.rodata ${LIBRARY} ${WORK}/full/${name}.dat)
string(REPLACE ";" "\n" list "${ITEMS}")
file(WRITE ${WORK}/items.txt "${list}\n")
run(${ICUPKG} -x ${WORK}/items.txt -d ${WORK}/items ${WORK}/full/${name}.dat)
run(${ICUPKG} -a ${WORK}/items.txt -s ${WORK}/items new ${WORK}/${name}.dat)
run(${GENCCODE} -q -a gcc -e icudt${MAJOR} -d ${WORK} ${WORK}/${name}.dat)
file(REMOVE_RECURSE ${WORK}/full ${WORK}/items)
