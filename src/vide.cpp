// Keeps a room buildable while it has no source of its own.
