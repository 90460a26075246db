// The archive directory reader over minizip.
