#pragma once

#include "report/ReportDocument.h"

#include "db/DataSet.h"

#include <QPointer>
#include <QWidget>

class QPrinter;

namespace lv {

class QRBand;

// A banded report over a data set: its bands and items are its child widgets,
// laid out on the design view of the page. prepare() runs the report into
// pages: the title band once at the top of the first page, the page header
// (on the first page too when the options say so), the column header at the
// top of every page, the detail band once for every row of the data set,
// filling the columns of a row across before the next row starts, and the
// page footer at the foot of every page (the last one when the options say so).
class QuickRep : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString dataSetName READ dataSetName WRITE setDataSetName)
    Q_PROPERTY(double paperWidthMm READ paperWidthMm WRITE setPaperWidthMm)
    Q_PROPERTY(double paperHeightMm READ paperHeightMm WRITE setPaperHeightMm)
    Q_PROPERTY(Orientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(double topMarginMm READ topMarginMm WRITE setTopMarginMm)
    Q_PROPERTY(double bottomMarginMm READ bottomMarginMm WRITE setBottomMarginMm)
    Q_PROPERTY(double leftMarginMm READ leftMarginMm WRITE setLeftMarginMm)
    Q_PROPERTY(double rightMarginMm READ rightMarginMm WRITE setRightMarginMm)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(double columnSpaceMm READ columnSpaceMm WRITE setColumnSpaceMm)
    Q_PROPERTY(Units units READ units WRITE setUnits)
    Q_PROPERTY(Options options READ options WRITE setOptions)
    Q_PROPERTY(bool printIfEmpty READ printIfEmpty WRITE setPrintIfEmpty)
    Q_PROPERTY(int zoom READ zoom WRITE setZoom)
    Q_PROPERTY(QString reportTitle READ reportTitle WRITE setReportTitle)
    Q_PROPERTY(int copies READ copies WRITE setCopies)
    Q_PROPERTY(bool duplex READ duplex WRITE setDuplex)
    Q_PROPERTY(int firstPage READ firstPage WRITE setFirstPage)
    Q_PROPERTY(int lastPage READ lastPage WRITE setLastPage)

public:
    enum Orientation { Portrait, Landscape };
    Q_ENUM(Orientation)
    // The unit in which the design shows lengths; the layout keeps millimetres.
    enum Units { Millimetres, Inches };
    Q_ENUM(Units)
    enum Option { FirstPageHeader = 1, LastPageFooter = 2 };
    Q_DECLARE_FLAGS(Options, Option)
    Q_FLAG(Options)

    explicit QuickRep(QWidget* parent = nullptr);
    ~QuickRep() override;

    QString dataSetName() const { return m_dataSetName; }
    void setDataSetName(const QString& name) { m_dataSetName = name; }
    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet) { m_dataSet = dataSet; }
    // Binds the report and every database text to the data sets that their
    // names give ("Form3.Qetiket"); a name that leads nowhere raises EReportError.
    void resolveReferences();

    double paperWidthMm() const { return m_paperWidthMm; }
    void setPaperWidthMm(double v);
    double paperHeightMm() const { return m_paperHeightMm; }
    void setPaperHeightMm(double v);
    Orientation orientation() const { return m_orientation; }
    void setOrientation(Orientation o);
    // The page as printed, the orientation applied.
    QSizeF pageSizeMm() const;
    double topMarginMm() const { return m_topMarginMm; }
    void setTopMarginMm(double v);
    double bottomMarginMm() const { return m_bottomMarginMm; }
    void setBottomMarginMm(double v) { m_bottomMarginMm = v; }
    double leftMarginMm() const { return m_leftMarginMm; }
    void setLeftMarginMm(double v);
    double rightMarginMm() const { return m_rightMarginMm; }
    void setRightMarginMm(double v);
    int columns() const { return m_columns; }
    void setColumns(int columns);
    double columnSpaceMm() const { return m_columnSpaceMm; }
    void setColumnSpaceMm(double v);
    // The width of a detail band: one column.
    double columnWidthMm() const;
    // The width of the other bands: the page between the side margins.
    double contentWidthMm() const;
    Units units() const { return m_units; }
    void setUnits(Units units) { m_units = units; }
    Options options() const { return m_options; }
    void setOptions(Options options) { m_options = options; }
    bool printIfEmpty() const { return m_printIfEmpty; }
    void setPrintIfEmpty(bool on) { m_printIfEmpty = on; }
    // Per cent; the design view only.
    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    QString reportTitle() const { return m_reportTitle; }
    void setReportTitle(const QString& title) { m_reportTitle = title; }
    int copies() const { return m_printer.copies; }
    void setCopies(int copies) { m_printer.copies = copies; }
    bool duplex() const { return m_printer.duplex; }
    void setDuplex(bool on) { m_printer.duplex = on; }
    int firstPage() const { return m_printer.firstPage; }
    void setFirstPage(int page) { m_printer.firstPage = page; }
    int lastPage() const { return m_printer.lastPage; }
    void setLastPage(int page) { m_printer.lastPage = page; }
    const PrinterSettings& printerSettings() const { return m_printer; }

    // The bands in child order.
    QList<QRBand*> bands() const;
    QRBand* band(int bandType) const; // the first band of that kind

    // Runs the report. A closed data set is opened for the run and closed
    // again; an open one keeps its current row. Failures of the data set
    // (a missing table, an unknown field) are raised.
    ReportDocument prepare();
    // Prepares and prints; false when the printer could not be started.
    bool print(QPrinter& printer);

    // Lays the design view out again: the page, the bands in print order, the items.
    void arrange();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_dataSetName;
    QPointer<DataSet> m_dataSet;
    double m_paperWidthMm = 210.0;
    double m_paperHeightMm = 297.0;
    Orientation m_orientation = Portrait;
    double m_topMarginMm = 10.0;
    double m_bottomMarginMm = 10.0;
    double m_leftMarginMm = 10.0;
    double m_rightMarginMm = 10.0;
    int m_columns = 1;
    double m_columnSpaceMm = 0.0;
    Units m_units = Millimetres;
    Options m_options = {FirstPageHeader, LastPageFooter};
    bool m_printIfEmpty = true;
    int m_zoom = 100;
    QString m_reportTitle;
    PrinterSettings m_printer;
};

} // namespace lv

Q_DECLARE_OPERATORS_FOR_FLAGS(lv::QuickRep::Options)
