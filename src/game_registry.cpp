// The game library's anchor: component types register themselves from their own files.
