# Writes a variant of a rules file with one more rule after the others:
#   cmake -DRULES=in.l -DRULE_FILE=rule.txt -DOUTPUT=out.l -P rule_variant.cmake
file(READ "${RULES}" rules)
file(READ "${RULE_FILE}" rule)
string(FIND "${rules}" "\n%%" end REVERSE)
if(end LESS 0)
    message(FATAL_ERROR "${RULES} has no closing %%")
endif()
string(SUBSTRING "${rules}" 0 ${end} head)
string(SUBSTRING "${rules}" ${end} -1 tail)
file(WRITE "${OUTPUT}" "${head}\n${rule}${tail}")
