// Only the parts of Konva the canvas draws with, to keep the bundle small.
import Konva from "konva/lib/Core";
import "konva/lib/shapes/Image";
import "konva/lib/shapes/Line";
import "konva/lib/shapes/Rect";
import "konva/lib/shapes/Text";
import "konva/lib/shapes/Transformer";

export { Konva };
export { Group, Image, Layer, Line, Rect, Shape, Stage, Text, Transformer } from "react-konva/lib/ReactKonvaCore";
