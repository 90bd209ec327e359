#include "leitorofx.h"

#include <gtest/gtest.h>
