object TestBase: TTestBase
  Left = 211
  Top = 113
  Width = 242
  Height = 210
  Caption = 'Base form'
  Color = clBtnFace
  Font.Charset = SHIFTJIS_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Icon.Data = {
    0000010001002020100000000000E80200001600000028000000
    2000000040000000}
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnKeyDown = FormKeyDown
  OnPaint = FormPaint
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 11
  object Widget1: TTestWidget
    Count = 3
    Text = 'base'
    OnPing = WidgetPing
  end
end
