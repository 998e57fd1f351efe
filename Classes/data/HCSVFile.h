#pragma once
#include <string>
#include <vector>

/// The CSV reader behind every CSV file of the game (catalogues, map points). A file is cut into
/// lines at line feeds only (a CR stays at the end of the line's last cell); empty lines make no
/// row; each line is split into fields at any character of the separator set, with double-quoted
/// fields that may hold separators and doubled quotes. Row 0 is the first non-empty line (the
/// header line of the game's files). Reading never fails on content: absent cells read as "".
class HCSVFile {
public:
    explicit HCSVFile(const std::string& separator = ",");

    /// Created on first call with separator ","; freed by destroyInstance (start-up teardown).
    static HCSVFile* sharedHCSVFile();
    static void destroyInstance();

    /// Appends the rows of a resource file (see FileUtils); false, rows unchanged, when it
    /// cannot be read. The text ends at the file's end or its first NUL byte.
    bool openFile(const std::string& path);
    /// Appends the rows of an in-memory text, as openFile does with a file's content.
    void parseText(const std::string& text);

    /// The cell text; "" when `row` or `col` is out of range (never fails).
    std::string getData(unsigned row, unsigned col) const;
    /// Index of the first row (row 0 included) whose cell `col` equals `value` byte for byte; -1 if none.
    int findColsData(int col, const std::string& value) const;

    size_t getRowCount() const { return m_rows.size(); }
    /// The largest field count of any line read so far (header included); 0 before any read.
    int getColumnCount() const { return m_columnCount; }
    const std::vector<std::vector<std::string>>& getRows() const { return m_rows; }

    /// Splits one line into `fields` (appended). A separator at either end gives an empty field there.
    void split(std::vector<std::string>& fields, const std::string& line) const;
    /// Reads a quoted field whose opening quote is just before `i`; returns the index of the
    /// separator that ends it, or the line length.
    size_t advquoted(const std::string& s, std::string& fld, size_t i) const;
    /// Reads a plain field from `i`; returns the index of the separator that ends it, or the line length.
    size_t advplain(const std::string& s, std::string& fld, size_t i) const;
    /// Appends to `out` the maximal runs of characters other than `delimiter` (empty runs are dropped).
    static void StringSplit(const std::string& s, std::vector<std::string>& out, char delimiter);

private:
    std::string m_fieldSeparator;
    std::vector<std::vector<std::string>> m_rows;
    int m_columnCount = 0;
};
