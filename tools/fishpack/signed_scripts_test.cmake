# Makes a key pair, signs the sample scripts into a data folder, and runs a script that requires them
# through the host; then a tampered signed file must be refused.
#   -DFISHPACK=... -DFISHHOST=... -DSAMPLE=... -DWORK=...
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/content")

function(run expect_ok)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(last_out "${out}${err}" PARENT_SCOPE)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "should have failed: ${ARGN}\n${out}${err}")
  endif()
endfunction()

run(TRUE "${FISHPACK}" keygen "${WORK}/key")
file(READ "${WORK}/key.public.txt" public_key)
string(STRIP "${public_key}" public_key)
file(WRITE "${WORK}/content/settings.json" "{ \"lua\": { \"signaturePublicKey\": \"${public_key}\" } }\n")

run(TRUE "${FISHPACK}" sign "${WORK}/key.private.txt" "${SAMPLE}/scripts" "${WORK}/data/files")
if(NOT last_out MATCHES "1 script\\(s\\) signed")
  message(FATAL_ERROR "unexpected sign output: ${last_out}")
endif()

run(TRUE "${FISHHOST}" run-script "${SAMPLE}/signed_main.lua" --content "${WORK}/content" --data "${WORK}/data" --frames 1)
if(NOT last_out MATCHES "signed module loaded")
  message(FATAL_ERROR "the signed module did not run: ${last_out}")
endif()

# One changed byte of the script text (right after the 128-byte signature): refused, and named.
set(signed "${WORK}/data/files/LuaScript/game/rules.lua")
execute_process(COMMAND sh -c "printf '+' | dd of='${signed}' bs=1 seek=128 conv=notrunc status=none" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not change the signed file")
endif()
run(FALSE "${FISHHOST}" run-script "${SAMPLE}/signed_main.lua" --content "${WORK}/content" --data "${WORK}/data" --frames 1)
if(NOT last_out MATCHES "rules")
  message(FATAL_ERROR "the refusal does not name the file: ${last_out}")
endif()

# A wrong key file is an error, not an empty signature.
file(WRITE "${WORK}/bad.txt" "not a key\n")
run(FALSE "${FISHPACK}" sign "${WORK}/bad.txt" "${SAMPLE}/scripts" "${WORK}/other")
