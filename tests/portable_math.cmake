# The portable maths test reaches the own implementation directly.
target_link_libraries(portable_math_test PRIVATE vexa_math)
