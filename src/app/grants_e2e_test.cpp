// Granted chips and badge claims through the screen against the test server.
