#pragma once

#include "db/DataSet.h"
#include <QColor>

#include <QPointer>
#include <QWidget>

namespace lv {

class QuickRep;

// What bands and printable items share: their colour and their frame. Every
// length is kept in millimetres; the widget's own geometry only shows the
// design at 96 pixels per inch and the report's zoom.
class QRComponent : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(FrameLines frameLines READ frameLines WRITE setFrameLines)
    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor)
    Q_PROPERTY(int frameWidth READ frameWidth WRITE setFrameWidth)

public:
    enum FrameLineFlag { FrameTop = 1, FrameBottom = 2, FrameLeft = 4, FrameRight = 8 };
    Q_DECLARE_FLAGS(FrameLines, FrameLineFlag)
    Q_FLAG(FrameLines)

    explicit QRComponent(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    FrameLines frameLines() const { return m_frameLines; }
    void setFrameLines(FrameLines lines);
    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor& color);
    // In pixels at 96 per inch, as the layout gives it.
    int frameWidth() const { return m_frameWidth; }
    void setFrameWidth(int width);
    double frameWidthMm() const { return m_frameWidth * 25.4 / 96.0; }

    // The report that this component belongs to, or nullptr.
    QuickRep* report() const;
    // Pixels per millimetre of the design view.
    double designScale() const;
    // Places the widget from its millimetres.
    virtual void arrange() {}

protected:
    void paintFrame(QPainter& painter);

private:
    QColor m_color = Qt::white;
    FrameLines m_frameLines;
    QColor m_frameColor = Qt::black;
    int m_frameWidth = 1;
};

// A band: a strip of the page that prints at a given moment of the report.
class QRBand : public QRComponent
{
    Q_OBJECT
    Q_PROPERTY(BandType bandType READ bandType WRITE setBandType)
    Q_PROPERTY(double heightMm READ heightMm WRITE setHeightMm)

public:
    enum BandType { Title, PageHeader, ColumnHeader, Detail, PageFooter };
    Q_ENUM(BandType)

    explicit QRBand(QWidget* parent = nullptr);

    BandType bandType() const { return m_bandType; }
    void setBandType(BandType type);
    double heightMm() const { return m_heightMm; }
    void setHeightMm(double height);

    void arrange() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BandType m_bandType = Detail;
    double m_heightMm = 10.0;
};

// An item on a band that prints a text.
class QRPrintable : public QRComponent
{
    Q_OBJECT
    Q_PROPERTY(double leftMm READ leftMm WRITE setLeftMm)
    Q_PROPERTY(double topMm READ topMm WRITE setTopMm)
    Q_PROPERTY(double widthMm READ widthMm WRITE setWidthMm)
    Q_PROPERTY(double heightMm READ heightMm WRITE setHeightMm)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool alignToBand READ alignToBand WRITE setAlignToBand)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)

public:
    explicit QRPrintable(QWidget* parent = nullptr);

    double leftMm() const { return m_leftMm; }
    void setLeftMm(double v);
    double topMm() const { return m_topMm; }
    void setTopMm(double v);
    double widthMm() const { return m_widthMm; }
    void setWidthMm(double v);
    double heightMm() const { return m_heightMm; }
    void setHeightMm(double v);
    // Left, centre or right.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment) { m_alignment = alignment; }
    // Aligned across the whole band instead of from its own left edge.
    bool alignToBand() const { return m_alignToBand; }
    void setAlignToBand(bool on) { m_alignToBand = on; }
    // The printed width follows the text.
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool on) { m_wordWrap = on; }
    // Transparent items paint no background of their own.
    bool transparent() const { return m_transparent; }
    void setTransparent(bool on) { m_transparent = on; }
    // Invalid: the system window-text colour.
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor& color) { m_fontColor = color; }
    QColor effectiveFontColor() const;

    // What the item prints now (the current row, the page being printed).
    virtual QString printText(int pageNumber) const = 0;
    // What the design view shows.
    virtual QString designText() const = 0;

    void arrange() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_leftMm = 0;
    double m_topMm = 0;
    double m_widthMm = 20;
    double m_heightMm = 4.5;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignToBand = false;
    bool m_autoSize = true;
    bool m_wordWrap = true;
    bool m_transparent = false;
    QColor m_fontColor;
};

// A fixed text.
class QRLabel : public QRPrintable
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit QRLabel(QWidget* parent = nullptr);
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QString printText(int pageNumber) const override;
    QString designText() const override { return m_caption; }

private:
    QString m_caption;
};

// The text of one field of a data set's current row.
class QRDBText : public QRPrintable
{
    Q_OBJECT
    // "Window.Component", resolved when the report's references are.
    Q_PROPERTY(QString dataSetName READ dataSetName WRITE setDataSetName)
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)

public:
    explicit QRDBText(QWidget* parent = nullptr);
    QString dataSetName() const { return m_dataSetName; }
    void setDataSetName(const QString& name) { m_dataSetName = name; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field);
    DataSet* dataSet() const { return m_dataSet; }
    void setDataSet(DataSet* dataSet) { m_dataSet = dataSet; }
    // An unknown field raises the data set's error.
    QString printText(int pageNumber) const override;
    QString designText() const override { return m_dataField; }

private:
    QString m_dataSetName;
    QString m_dataField;
    QPointer<DataSet> m_dataSet;
};

// A text of the report itself: its title or the page number, behind a fixed text.
class QRSysData : public QRPrintable
{
    Q_OBJECT
    Q_PROPERTY(SysData data READ data WRITE setData)
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    enum SysData { ReportTitle, PageNumber };
    Q_ENUM(SysData)

    explicit QRSysData(QWidget* parent = nullptr);
    SysData data() const { return m_data; }
    void setData(SysData data) { m_data = data; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    QString printText(int pageNumber) const override;
    QString designText() const override;

private:
    SysData m_data = ReportTitle;
    QString m_text;
};

} // namespace lv

Q_DECLARE_OPERATORS_FOR_FLAGS(lv::QRComponent::FrameLines)
