/*
 * Registers the piece under the type name that scene JSON uses.
 */
#include "tests/gameplay/test_piece.h"

ENGINE_REGISTER_TYPE(gameplay_test::TestPiece, "Tests.TestPiece")
