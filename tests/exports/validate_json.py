#!/usr/bin/env python3
"""Validates a QUORIX run document against its JSON Schema.

Usage: validate_json.py SCHEMA DOCUMENT
Exit status 0 when the document is valid, 1 when it is not (the errors are
printed), 77 when the jsonschema module is missing.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("the jsonschema module is not installed")
    sys.exit(77)

with open(sys.argv[1], encoding="utf-8") as f:
    schema = json.load(f)
with open(sys.argv[2], encoding="utf-8") as f:
    document = json.load(f)

validator = jsonschema.Draft202012Validator(schema)
errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
for error in errors:
    print("/".join(str(p) for p in error.path) + ": " + error.message[:200])
sys.exit(1 if errors else 0)
