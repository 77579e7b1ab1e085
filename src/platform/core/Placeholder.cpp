namespace cardrive::platform {}
