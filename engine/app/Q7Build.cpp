/*
 * Defines the record of build differences, holding the header's defaults until main changes it.
 */
#include "engine/app/Q7Build.h"

Q7BuildVariant g_Q7Build;
