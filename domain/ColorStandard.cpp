// The colour-standard entries and their templates.
