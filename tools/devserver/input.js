'use strict';
// What a client sends, read without trusting its type: one guard for every text field and one
// reading of the ","-joined lists the database and the wire keep.

// The value when it is a string, else the fallback.
const text = (value, fallback = '') => (typeof value === 'string' ? value : fallback);

// A field of a parsed form body, '' when it is missing or not a string.
const formField = (req, name) => text(req.body?.[name]);

// The value when it is a safe integer, else the fallback.
const int = (value, fallback) => (Number.isSafeInteger(value) ? value : fallback);

// The entries of a list text, empty ones dropped ("" and "a,,b" hold none and two).
const splitList = (list, separator = ',') => (list ? list.split(separator).filter(Boolean) : []);

module.exports = { text, formField, int, splitList };
