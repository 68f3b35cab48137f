Placeholder program of the Vantrel demo drive.
